# Writes OUT from IN with the lesson's number LEVEL in place of "{level}".
#   cmake -DIN=file -DOUT=file -DLEVEL=9 -P fill_level.cmake
file(READ "${IN}" text)
string(REPLACE "{level}" "${LEVEL}" text "${text}")
file(WRITE "${OUT}" "${text}")
file(REMOVE "${IN}")
