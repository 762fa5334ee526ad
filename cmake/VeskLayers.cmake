# The library is built in layers, lowest first; a layer may use only the layers below it.
#
#   vesk_layer(<name> BELOW <target> SOURCES <file>... HEADERS <file>...)
#
# compiles the SOURCES once into an object library, makes from them the static library
# vesk_<name> (linking the layer below, so that tests of this layer link it and nothing above),
# adds the objects to the shared library and installs the HEADERS, the layer's public ones.
# A layer without sources yet is an interface library standing for the layer below.
function(vesk_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "BELOW" "SOURCES;HEADERS")
  if(NOT LAYER_SOURCES)
    add_library(vesk_${name} INTERFACE)
    target_link_libraries(vesk_${name} INTERFACE ${LAYER_BELOW})
    return()
  endif()
  add_library(vesk_${name}_objects OBJECT ${LAYER_SOURCES})
  target_compile_options(vesk_${name}_objects PRIVATE ${VESK_WARNINGS})
  target_link_libraries(vesk_${name}_objects PUBLIC ${LAYER_BELOW})
  set_target_properties(vesk_${name}_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  add_library(vesk_${name} STATIC $<TARGET_OBJECTS:vesk_${name}_objects>)
  target_link_libraries(vesk_${name} PUBLIC ${LAYER_BELOW})
  set_property(GLOBAL APPEND PROPERTY VESK_LAYER_OBJECTS vesk_${name}_objects)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(FILES ${LAYER_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesk/${folder})
endfunction()
