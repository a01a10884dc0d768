#!/bin/sh
# The routing-header cut as a sysop would script it: a POSIX shell loop over
# the list file that runs awk once per message.
#
#   strip_sysop.sh DRIVE_DIR CALLSIGN LIST_NAME
#
# Each list line that starts with "R:" and holds the callsign names a message
# by the number after "#:". awk writes the cut text to a temporary file, which
# then replaces the message. The list file is deleted at the end.
set -eu
drive=$1
call=$2
list=$drive/$3
cr=$(printf '\r')

while IFS= read -r line || [ -n "$line" ]; do
    line=${line%"$cr"}
    case $line in
    R:*"$call"*) ;;
    *) continue ;;
    esac
    number=${line#*#:}
    number=${number%% *}
    padded=$number
    while [ ${#padded} -lt 6 ]; do padded=0$padded; done
    last=${number#"${number%?}"}
    msg=$drive/zeb/mail/mail$last/M_$padded.MES
    awk '
        { sub(/\r$/, "") }
        NR == 1 { printf "%s\r\n", $0; next }
        /^R:/ { if (!closed) { held = $0; holding = 1 }; next }
        { if (holding) { printf "%s\r\n", held; holding = 0; closed = 1 }
          printf "%s\r\n", $0 }
    ' "$msg" >"$msg.tmp"
    mv "$msg.tmp" "$msg"
done <"$list"
rm -f "$list"
