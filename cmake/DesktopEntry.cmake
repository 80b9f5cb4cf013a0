# Run by `cmake --install` (src/app/CMakeLists.txt): writes the menu entry for the prefix being
# installed into, so that it starts the program by its full path whether or not the prefix's
# bin folder is on PATH. TryExec has the menu leave the entry out once that program is gone.
#   TEMPLATE   the entry, with @CW_BUNDLE_IDENTIFIER@ and @CW_EXEC@ / @CW_TRY_EXEC@ to fill
#   PROGRAM    the installed program's full path (without DESTDIR)
#   WORK       a folder of the build tree to write the entry in before it is installed
#   DESTINATION, NAME   where it goes (with the prefix, without DESTDIR) and its file name

# The desktop entry's string escape: a backslash is written twice.
function(cw_desktop_string out text)
  if(text MATCHES "[\n\r\t]")
    message(FATAL_ERROR "the menu entry cannot name a program whose path holds a control character: ${text}")
  endif()
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The program as Exec's first argument: in double quotes where the path holds anything but
# letters, digits and -/._+,:=@ (a space, a quote, a $ …), with ", `, $ and \ escaped inside
# them; a % is written twice (field codes); then the string escape.
function(cw_desktop_exec out path)
  set(arg "${path}")
  if(arg MATCHES "[^-A-Za-z0-9/._+,:=@%]")
    string(REPLACE "\\" "\\\\" arg "${arg}")
    string(REPLACE "\"" "\\\"" arg "${arg}")
    string(REPLACE "`" "\\`" arg "${arg}")
    string(REPLACE "$" "\\$" arg "${arg}")
    set(arg "\"${arg}\"")
  endif()
  string(REPLACE "%" "%%" arg "${arg}")
  cw_desktop_string(arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()

if(DEFINED PROGRAM)
  cw_desktop_exec(CW_EXEC "${PROGRAM}")
  cw_desktop_string(CW_TRY_EXEC "${PROGRAM}")
  string(RANDOM LENGTH 12 id)
  # A file of its own for each install, removed at once: an install run with sudo leaves no
  # file of root's in the build tree.
  set(entry "${WORK}/${id}/${NAME}")
  configure_file("${TEMPLATE}" "${entry}" @ONLY)
  file(INSTALL "${entry}" DESTINATION "${DESTINATION}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(REMOVE_RECURSE "${WORK}/${id}")
endif()
