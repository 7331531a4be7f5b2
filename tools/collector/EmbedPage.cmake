# cmake -DOUTPUT=FILE.cpp -DPAGE_DIR=DIR -P EmbedPage.cmake: writes the page's files into a C++
# source as byte arrays, with the path each is served at and its content type (all UTF-8 text).
set(files index.html app.js style.css)
set(paths / /app.js /style.css)
set(types text/html text/javascript text/css)

set(arrays "")
set(entries "")
foreach(file path type IN ZIP_LISTS files paths types)
  file(READ ${PAGE_DIR}/${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(MAKE_C_IDENTIFIER ${file} name)
  string(APPEND arrays "const unsigned char ${name}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${path}\", \"${type}; charset=utf-8\", {reinterpret_cast<const char*>(${name}), ${size}}},\n")
endforeach()

file(WRITE ${OUTPUT}.new "// Written by EmbedPage.cmake from tools/collector/page; do not edit.
#include \"tools/collector/Page.h\"

namespace collector {

namespace {

${arrays}
const PageFile Files[] = {
${entries}};

} // namespace

std::span<const PageFile> PageFiles() {
    return Files;
}

} // namespace collector
")
# Rewritten only when changed, so an unchanged page compiles nothing again.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
