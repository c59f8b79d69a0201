# The browser build: the game as the page's module (lanedash.js + lanedash.wasm), its data package
# (lanedash.data: assets, fonts, sounds) and the page (web/index.html). scripts/build-web.sh
# builds it with the `web` preset.
add_executable(lanedash WebMain.cpp)
target_link_libraries(lanedash PRIVATE lanedash_game engine_platform_web engine_render_gl engine_audio_openal
    lanedash_warnings)
set_target_properties(lanedash PROPERTIES SUFFIX ".js")

set(web_data ${CMAKE_BINARY_DIR}/generated-assets)
target_link_options(lanedash PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMODULARIZE=0
    "-sEXPORTED_RUNTIME_METHODS=['ccall']"
    "SHELL:--preload-file ${LANEDASH_ASSETS_DIR}@/assets"
    "SHELL:--preload-file ${web_data}@/generated-assets"
    "SHELL:--exclude-file *samples.txt")
add_dependencies(lanedash lanedash_sounds lanedash_sprites)

# The page beside the module.
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html COPYONLY)
