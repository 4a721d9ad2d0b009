# The DLL's export list, made from the library's archive at build time:
#   cmake -DNM=nm -DARCHIVE=libkaleidra_static.a -DDEF=kaleidra.def [-DUNDERSCORED=ON] -P exports.cmake
# A name is exported when it belongs to the library's own namespaces (vcl and the ka_ units): their
# functions, variables, vtables and type information. Names of `detail` namespaces, local entities of
# inline functions and everything of the standard library instantiated in the library's code stay
# inside the DLL: an application instantiates its own copies of those.
# UNDERSCORED: the target prefixes C names with an underscore (i686), which a .def file leaves out.
execute_process(COMMAND ${NM} -g --defined-only ${ARCHIVE} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")

# Special names (vtable, type information, thunks) lead the entity they name.
set(special "T[VIS]|Th[n]?[0-9]+_|Tv[n]?[0-9]+_[n]?[0-9]+_")
set(own "^_Z(${special})?(N[rVKRO]*)?(3vcl|[0-9]+ka_[A-Za-z0-9]*)")
set(functions)
set(data)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-fA-F]+ ([TDBR]) (.+)$")
    continue()
  endif()
  set(type ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  if(UNDERSCORED)
    string(SUBSTRING "${name}" 1 -1 name)
  endif()
  if(NOT name MATCHES "${own}" OR name MATCHES "6detail|_detail|_GLOBAL__N")
    continue()
  endif()
  # Variables, vtables and type information are data: an application reaches them through the
  # import table, not through a call thunk.
  if(type STREQUAL "T")
    list(APPEND functions "  ${name}")
  else()
    list(APPEND data "  ${name} DATA")
  endif()
endforeach()
# An empty list would have the linker export every name again.
if(NOT functions)
  message(FATAL_ERROR "no public name found in ${ARCHIVE}")
endif()
# Inline functions and templates are defined in every object that uses them.
list(REMOVE_DUPLICATES functions)
list(REMOVE_DUPLICATES data)
list(SORT functions)
list(SORT data)
string(REPLACE ";" "\n" functions "${functions}")
string(REPLACE ";" "\n" data "${data}")
file(WRITE ${DEF} "EXPORTS\n${functions}\n${data}\n")
