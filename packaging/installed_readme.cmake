# Writes the README as installed: the programs by their names on the PATH, the schema and the
# examples in the folder the README lies in. IN and OUT name the files.
file(READ "${IN}" text)
string(REPLACE "build/lymvex" "lymvex" text "${text}")
string(REPLACE "docs/screens.schema.json" "screens.schema.json (beside this README)" text
       "${text}")
file(WRITE "${OUT}" "${text}")
