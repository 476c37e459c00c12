# Writes the README as installed: the sections of building, measuring and developing left out,
# the programs by their names on the PATH, the schema and the examples in the folder the README
# lies in. IN and OUT name the files.
file(READ "${IN}" text)

# Drops the section under the heading, up to the next heading of its level.
function(drop_section heading)
  string(FIND "${text}" "\n## ${heading}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "README.md has no section \"${heading}\"")
  endif()
  math(EXPR after "${start} + 1")
  string(SUBSTRING "${text}" ${after} -1 rest)
  string(FIND "${rest}" "\n## " next)
  string(SUBSTRING "${text}" 0 ${start} kept)
  if(next EQUAL -1)
    set(text "${kept}\n" PARENT_SCOPE)
  else()
    string(SUBSTRING "${rest}" ${next} -1 tail)
    set(text "${kept}${tail}" PARENT_SCOPE)
  endif()
endfunction()
drop_section("Set-up on a fresh Debian machine")
drop_section("How fast it is")
drop_section("Development")

string(REPLACE "`make run` (or `build/lymvex` once built) starts" "`lymvex` starts" text
       "${text}")
string(REPLACE "build/lymvex" "lymvex" text "${text}")
string(REPLACE "docs/screens.schema.json" "screens.schema.json (beside this README)" text
       "${text}")
string(REPLACE "docs/library.md" "library.md (beside this README)" text "${text}")
string(REPLACE "\n## Using Lymvex\n"
       "\nExample sources to try it on lie in examples/ beside this README; copy them to a folder of
your own.\n\n## Using Lymvex\n" text "${text}")
file(WRITE "${OUT}" "${text}")
