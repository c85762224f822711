# cmake -DDIR=help/xx -DSTYLE=help/style.html -DOUT=HelpNN.html -P join_help.cmake
# One help page: head.html (with the style block all languages share in place of
# @HELP_STYLE@), then every topic file (NNNN.html, in topic order), then foot.html.
file(GLOB topics "${DIR}/[0-9]*.html")
list(SORT topics)
file(READ "${DIR}/head.html" content)
file(READ "${STYLE}" style)
string(STRIP "${style}" style)
string(REPLACE "@HELP_STYLE@" "${style}" content "${content}")
foreach(topic IN LISTS topics)
    file(READ "${topic}" text)
    string(APPEND content "\n${text}")
endforeach()
file(READ "${DIR}/foot.html" foot)
string(APPEND content "\n${foot}")
file(WRITE "${OUT}.tmp" "${content}")
file(RENAME "${OUT}.tmp" "${OUT}")
