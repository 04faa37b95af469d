# Fixtures shared by the tests and the benchmarks: defined once, by whichever
# of the two folders comes first (the benchmarks build without the tests).
include_guard(GLOBAL)
set(telm_fixture_dir ${CMAKE_CURRENT_LIST_DIR})

# A client of the service's HTTP and WebSocket endpoint on loopback.
add_library(torchd_loopback_client STATIC ${telm_fixture_dir}/service/host/loopback_client.cpp)
target_include_directories(torchd_loopback_client PUBLIC ${telm_fixture_dir}/service/host)

# The torchd program as a child process, with a simulated controller on the
# controller's fixed RPC and realtime ports. Tests using it take the lock
# port30302 (it covers the service's and the controller's fixed ports).
add_library(torchd_service_process STATIC ${telm_fixture_dir}/service/host/service_process.cpp)
target_include_directories(torchd_service_process PUBLIC ${telm_fixture_dir}/service/host
  PRIVATE ${telm_fixture_dir}/support)
target_link_libraries(torchd_service_process PUBLIC torchd_loopback_client sim_controller)
target_compile_definitions(torchd_service_process PRIVATE TORCHD_PATH="$<TARGET_FILE:torchd>")
add_dependencies(torchd_service_process torchd)

# A pendant host with the plug-in's installation pages and the welding program node.
if(TARGET welding_program_node AND TARGET pendio_kit)
  add_library(program_node_test_support STATIC ${telm_fixture_dir}/plugin/program/node/node_cell.cpp)
  target_include_directories(program_node_test_support PUBLIC ${telm_fixture_dir}/plugin/program/node)
  target_link_libraries(program_node_test_support PUBLIC welding_program_node pendio_kit)
endif()
