sched.sync_program_point()
clearNamedVariable("_popup_continue_or_stop")
do
    local _popup_t = getControlSystemTime()
    popup(TraceLevel.INFO, "INFO","Check the \"torch\"", 1)
    while not variableUpdated("_popup_continue_or_stop", _popup_t) do sync() end
    if not getBool("_popup_continue_or_stop", true) then halt() end
end
