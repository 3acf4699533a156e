# Writes the man page velmora.6 from the program's own --help, so it names every option the
# program has, whoever added it:
#   cmake -DPROGRAM=path/to/velmora -DVERSION=x.y.z -DOUTPUT=velmora.6 -P ManPage.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited ${status}")
endif()

# roff: backslashes and dashes escaped, no line may start with a control character.
function(roff text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
list(GET lines 0 title)            # "Velmora: shoot the pins, save the princess."
string(REGEX REPLACE "^[^:]*: *" "" summary "${title}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")
roff("${summary}" summary)

# Each option starts on a line of its own, two spaces in; its description follows two or more
# spaces later, or on the lines below, further in.
set(options "")
set(inOptions FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Options:")
    set(inOptions TRUE)
  elseif(inOptions AND line MATCHES "^  (-[^ ]+( [^ ]+)*)(  +(.*))?$")
    set(names "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_4}")
    set(flags "${names}")
    set(argument "")
    string(FIND "${names}" " " space)
    if(space GREATER 0)
      string(SUBSTRING "${names}" 0 ${space} flags)
      math(EXPR after "${space} + 1")
      string(SUBSTRING "${names}" ${after} -1 argument)
    endif()
    string(REPLACE "," ", " flags "${flags}")
    roff("${flags}" flags)
    roff("${argument}" argument)
    roff("${text}" text)
    string(APPEND options "\n.TP\n\\fB${flags}\\fR")
    if(NOT argument STREQUAL "")
      string(APPEND options " \\fI${argument}\\fR")
    endif()
    string(APPEND options "\n${text}")
  elseif(inOptions AND line MATCHES "^    +(.*)$")
    roff("${CMAKE_MATCH_1}" more)
    string(APPEND options " ${more}")
  endif()
endforeach()
# A description that starts on the line below lands after the line break.
string(REPLACE "\n " "\n" options "${options}")
string(STRIP "${options}" options)

file(WRITE "${OUTPUT}" ".TH VELMORA 6 \"\" \"velmora ${VERSION}\" \"Games\"
.SH NAME
velmora \\- ${summary}
.SH SYNOPSIS
.B velmora
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
A touch\\-first 2D physics puzzle game. A stickman archer drags back and lets go to shoot
arrows along a dotted guide line; the arrows knock away sliding and rotating pins, so lava,
water, chests, bombs and monsters fall or flow; once the way is clear, the hero walks to the
goal. Started without options, it opens the game in a window.
.SH OPTIONS
${options}
.SH ENVIRONMENT
.TP
.B VELMORA_DATA
The folder of the game's data files, when \\fB\\-\\-data\\fR is not given. Otherwise the game
reads \\fI../share/velmora\\fR beside its executable.
.TP
.B XDG_DATA_HOME
Where the profile and the log are kept (default \\fI~/.local/share\\fR).
.TP
.B XDG_CACHE_HOME
Where files that may be thrown away are kept (default \\fI~/.cache\\fR).
.SH FILES
.TP
.I $XDG_DATA_HOME/velmora/prefs.sqlite
The player's progress, written at once on every change. A damaged file is moved aside as
\\fIprefs.sqlite.corrupt\\-TIME\\fR, never deleted.
.TP
.I $XDG_DATA_HOME/velmora/velmora.log
The log of the last runs.
.TP
.I /usr/share/velmora
The levels, the catalogue and the rigs of an installed game.
.SH EXIT STATUS
0 when the game or the run asked for ended normally; 1 on an error (no data, no display) or a
replay that did not end as recorded; 2 for a bad command line; 3 when another copy of the game
is running with the same profile.
")
