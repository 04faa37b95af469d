# Third-party packages, all from Debian (see scripts/install-deps).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
find_package(spdlog REQUIRED)
find_package(toml11 REQUIRED)

# Standalone asio is header only.
add_library(telm_asio INTERFACE)
target_compile_definitions(telm_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(telm_asio INTERFACE Threads::Threads)
add_library(telm::asio ALIAS telm_asio)

if(TELM_BUILD_QT)
  find_package(Qt5 REQUIRED COMPONENTS Core Gui Widgets Network Concurrent PrintSupport Svg Test)
  # Debian's package ships a CMake config with the imported target QCustomPlot::QCustomPlot.
  find_package(QCustomPlot REQUIRED)
endif()
