# Sources of the module system, app configuration, general and interface utilities, online time,
# time providers, file cache and web resources; appended to korvet_core by its CMakeLists.txt.
list(APPEND KORVET_CORE_SOURCES
  AppDeclination.cpp
  AppDeclinationManager.cpp
  ColorHelper.cpp
  DateTime.cpp
  FileCache.cpp
  KorvetConfig.cpp
  LocalizationString.cpp
  ModuleStatus.cpp
  NetworkReachability.cpp
  SceneObjectExtensions.cpp
  OnlineTime.cpp
  OnlineTimeService.cpp
  StringHelper.cpp
  TimeProvider.cpp
  UiUtility.cpp
  UrlOpener.cpp
  WebResources.cpp
)
list(APPEND KORVET_CORE_LIBS engine_web)
if(TARGET engine_render)
  list(APPEND KORVET_CORE_SOURCES Texture2DHelper.cpp WebResourceTextures.cpp)
  list(APPEND KORVET_CORE_LIBS engine_render)
endif()
if(TARGET engine_ui AND TARGET engine_tween)
  list(APPEND KORVET_CORE_SOURCES UiAnimation.cpp UiComponents.cpp)
  list(APPEND KORVET_CORE_LIBS engine_ui engine_tween)
endif()
add_subdirectory("${CMAKE_CURRENT_SOURCE_DIR}/startup" "${CMAKE_CURRENT_BINARY_DIR}/startup")
