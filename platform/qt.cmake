# The framework layer on Qt: every source of platform/ and platform/detail/ (the Qt-free corners
# have their own libraries), and the support for window tests.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)
find_package(X11)

file(GLOB ranvel_platform_sources CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
list(REMOVE_ITEM ranvel_platform_sources ${CMAKE_CURRENT_SOURCE_DIR}/TestSupport.cpp)

add_library(ranvel_platform STATIC ${ranvel_platform_sources})
target_include_directories(ranvel_platform PUBLIC ${CMAKE_SOURCE_DIR})
# Qt stays private: the application sees only the layer's Qt-free headers.
target_link_libraries(ranvel_platform PUBLIC ranvel_text ranvel_profile
                      PRIVATE Qt6::Widgets Qt6::PrintSupport)
if(X11_FOUND)
    # The lock-key indicators are asked of the X display when the program runs on one.
    target_compile_definitions(ranvel_platform PRIVATE RANVEL_HAVE_X11)
    target_link_libraries(ranvel_platform PRIVATE X11::X11)
endif()

add_library(ranvel_testsupport STATIC ${CMAKE_CURRENT_SOURCE_DIR}/TestSupport.cpp)
target_link_libraries(ranvel_testsupport PUBLIC ranvel_platform PRIVATE Qt6::Widgets Qt6::Test)
