# The handle API: the "rs_" functions with C linkage over the legacy service
# interface (declared in serviceinterface/include/rsrobotcontrol.h). Their
# names are listed in exports/handle_api.txt.
target_sources(orvosdk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/contexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rs_functions.cpp)
