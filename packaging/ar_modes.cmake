# Run by cpack on the packages it made (CPACK_POST_BUILD_SCRIPTS): cpack
# writes each member of a .deb's ar archive with the mode its file had under
# the umask of whoever made it (0664 under umask 002); dpkg-deb always writes
# 0644. The mode fields of the members' headers are set to 100644, so that
# the package is the same whoever makes it. (Perl comes with dpkg-dev, which
# cpack needs for the package's dependencies.)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  execute_process(
    COMMAND perl -e [=[
      my $f = shift;
      open(my $fh, '+<:raw', $f) or die "$f: $!\n";
      my $magic = '';
      read($fh, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$f: not an ar archive\n";
      my $at = 8;
      while (read($fh, my $header, 60) == 60) {
          substr($header, 58, 2) eq "`\n" or die "$f: a member's header is damaged\n";
          my $size = substr($header, 48, 10) + 0;
          seek($fh, $at + 40, 0);
          print $fh sprintf('%-8s', '100644');
          $at += 60 + $size + ($size % 2);
          seek($fh, $at, 0);
      }
      close($fh) or die "$f: $!\n";
    ]=] "${package}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ar_modes.cmake could not set the members' modes of ${package}")
  endif()
endforeach()
