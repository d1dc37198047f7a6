# Tests of the module system, app configuration, utilities, online time, file cache and web resources.
kv_test(NAME tests_korvet_library_core
  SOURCES
    AppDeclinationTest.cpp
    DateTimeTest.cpp
    FileCacheTest.cpp
    ModuleTest.cpp
    OnlineTimeTest.cpp
    UiComponentsTest.cpp
    UiUtilityTest.cpp
    UtilitiesTest.cpp
    WebResourcesTest.cpp
  LIBS korvet_test_support test_loopback_http korvet_core
  TIMEOUT 60)
add_subdirectory("${CMAKE_CURRENT_SOURCE_DIR}/startup" "${CMAKE_CURRENT_BINARY_DIR}/startup")
