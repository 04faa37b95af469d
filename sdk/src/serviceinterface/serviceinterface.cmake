# The legacy service interface (ServiceInterface and its records). Its public
# headers install to <include>/serviceinterface; legacy programs include them
# by their bare names.
target_sources(orvosdk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/legacy_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/realtime_pushes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_interface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/move_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/moves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target_moves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/coordinates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_moves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jog_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offline_track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/robot_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/io_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/io_services.cpp)
target_include_directories(orvosdk PUBLIC
  $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/serviceinterface>)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/serviceinterface)
