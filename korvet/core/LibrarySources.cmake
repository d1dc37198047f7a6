# Sources of the module system, app configuration, general and interface utilities, online time,
# time providers, file cache and web resources; appended to korvet_core by its CMakeLists.txt.
list(APPEND KORVET_CORE_SOURCES
  config/AppDeclination.cpp
  config/AppDeclinationManager.cpp
  utilities/ColorHelper.cpp
  time/DateTime.cpp
  web/FileCache.cpp
  config/KorvetConfig.cpp
  utilities/LocalizationString.cpp
  modules/ModuleStatus.cpp
  web/NetworkReachability.cpp
  utilities/SceneObjectExtensions.cpp
  time/OnlineTime.cpp
  time/OnlineTimeService.cpp
  utilities/StringHelper.cpp
  time/TimeProvider.cpp
  utilities/UiUtility.cpp
  web/UrlOpener.cpp
  web/WebResources.cpp
)
list(APPEND KORVET_CORE_LIBS engine_web)
if(TARGET engine_render)
  list(APPEND KORVET_CORE_SOURCES web/Texture2DHelper.cpp web/WebResourceTextures.cpp)
  list(APPEND KORVET_CORE_LIBS engine_render)
endif()
if(TARGET engine_ui AND TARGET engine_tween)
  list(APPEND KORVET_CORE_SOURCES utilities/UiAnimation.cpp utilities/UiComponents.cpp)
  list(APPEND KORVET_CORE_LIBS engine_ui engine_tween)
endif()
add_subdirectory("${CMAKE_CURRENT_SOURCE_DIR}/startup" "${CMAKE_CURRENT_BINARY_DIR}/startup")
