

package.path = "/opt/cell/lua/?.lua;" .. package.path
welding = require "welding"


local weld_seam_index = 0
function app:call_after_stop(name)
      textmsg("[Welding]: call_after_stop :is_program_success:  " .. tostring(program_success))
    if name == "rob1" then
        welding.emergencyStopArcExtinguishing()
          if not program_success then
            local pose =  getTcpPose()
            local q =  getJointPositions()
            local str = string.format("{%f,%f,%f,%f,%f,%f}|{%f,%f,%f,%f,%f,%f}|%d", pose[1], pose[2], pose[3], pose[4], pose[5], pose[6], q[1], q[2], q[3], q[4], q[5], q[6], weld_seam_index)
            popup(TraceLevel.INFO, "INFO", str, 2003)
            popup(TraceLevel.INFO, "INFO", "false", 2002)
          else
            popup(TraceLevel.INFO, "INFO", "true", 2002)
          end
    end
end


function app:call_after_pause(name)
    if name == "rob1" then
        textmsg("[Welding]: call_after_pause is_program_success: " .. tostring(program_success))
        welding.emergencyStopArcExtinguishing()
    end
end
