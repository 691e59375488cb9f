#!/usr/bin/env bash
# complete.bash COMPLETION_FILE LINE
# Completes LINE (the cursor at its end) with the completion function COMPLETION_FILE installs for
# quorvane, as bash would on Tab, and prints the words offered, one a line, sorted.
set -u
completion=$1
line=$2

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion || exit 3
# shellcheck source=/dev/null
source "$completion" || exit 3

# The words as readline hands them to a completion function: split at blanks, and each of the
# word-break characters a word of its own ("--unit=sc" gives "--unit", "=", "sc").
COMP_WORDS=()
word=""
for ((i = 0; i < ${#line}; i++)); do
  c=${line:i:1}
  if [[ $c == [[:blank:]] ]]; then
    [[ -n $word ]] && COMP_WORDS+=("$word")
    word=""
  elif [[ $COMP_WORDBREAKS == *"$c"* ]]; then
    [[ -n $word ]] && COMP_WORDS+=("$word")
    COMP_WORDS+=("$c")
    word=""
  else
    word+=$c
  fi
done
# The word under the cursor, empty after a blank.
if [[ -n $word || $line == *[[:blank:]] ]]; then COMP_WORDS+=("$word"); fi
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
COMPREPLY=()

registration=$(complete -p quorvane) || exit 3
function=$(sed -n 's/.*-F \([^ ]*\).*/\1/p' <<<"$registration")
"$function" quorvane "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
[[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
