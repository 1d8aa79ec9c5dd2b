# cmake -DIN=file -DOUT=file.cpp -DFUNCTION=name -DHEADER=app/X.h -P EmbedFile.cmake
# Writes a source file whose function `std::string_view FUNCTION()` returns
# the bytes of IN, for a small file the program needs without a data folder.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR bytes "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " hex "${hex}")
file(WRITE "${OUT}.tmp" "// Generated from ${IN} by cmake/EmbedFile.cmake.
#include \"${HEADER}\"

namespace {
const unsigned char kBytes[${bytes}] = {
    ${hex}
};
}  // namespace

std::string_view ${FUNCTION}() { return {reinterpret_cast<const char*>(kBytes), sizeof kBytes}; }
")
file(RENAME "${OUT}.tmp" "${OUT}")
