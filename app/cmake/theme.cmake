target_include_directories(App PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/theme)
