

local run_mode_map = {
    [0] = "exit",
    [1] = "raw_path_weld",
}
local run_mode_str = run_mode_map[0]


local disable_notify_window = true
local model_type = getOperationalMode()
local is_link_mode = isLinkModeEnabled()
textmsg("[Welding]: model_type:<0:Disabled,1:Automatic,2:Manual> " .. model_type .. ", is_link_mode: " .. tostring(is_link_mode))


if not (model_type == 1 or is_link_mode or disable_notify_window) then
  sched.sync_program_point()
  clearNamedVariable("_weld_user_input_value")
  do
      local _popup_t = getControlSystemTime()
      popup(TraceLevel.INFO, "INFO", "", 1002)
      while not variableUpdated("_weld_user_input_value", _popup_t) do sync() end
      local var = getInt32("_weld_user_input_value")
      textmsg("[Welding]: get user input ------>  " .. var)
      if var == 0 then
         halt()
      else
         run_mode_str = run_mode_map[var]
      end
  end
else
    run_mode_str = run_mode_map[1]
end
textmsg("[Welding]: finally result: ------>  " .. run_mode_str)


