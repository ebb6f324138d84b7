#!/usr/bin/env bash
# A CUPS scheduler of our own with one cups-pdf queue as the default printer,
# so that tests run where a printer is installed, as on any office computer.
#
#   scripts/cups-pdf-queue.sh start DIR   # prints the CUPS_SERVER value to use
#   scripts/cups-pdf-queue.sh stop DIR
#
# Everything the scheduler keeps (configuration, spool, logs, state) lives in
# DIR, and it listens only on a socket there: a scheduler the machine already
# runs and its queues are left alone, and clients see our queue once
# CUPS_SERVER names the socket. The scheduler runs as root (through sudo when
# called by another user), as it does on every machine: only then may it run
# the cups-pdf back end.
#
# A scheduler that cannot be started, or a queue that does not come up as the
# default, ends the script with a message and a non-zero status.
set -euo pipefail

QUEUE=Blankar-PDF
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

die() {
  echo "cups-pdf-queue: $*" >&2
  exit 1
}

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}

[ $# -eq 2 ] || usage
command="$1"
mkdir -p "$2"
dir="$(cd "$2" && pwd)"
socket="$dir/cups.sock"
pidfile="$dir/cupsd.pid"

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi

stop() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid="$(cat "$pidfile")"
  if [ -n "$pid" ] && "${SUDO[@]}" kill -0 "$pid" 2>/dev/null; then
    "${SUDO[@]}" kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      "${SUDO[@]}" kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -f "$pidfile"
}

# lpstat -r ends well whether the scheduler runs or not: its words tell.
answers() {
  [ -S "$socket" ] && LC_ALL=C lpstat -h "$socket" -r 2>/dev/null | grep -qx "scheduler is running"
}

start() {
  local cupsd lpadmin
  cupsd="$(command -v cupsd || true)"
  [ -n "$cupsd" ] || cupsd=/usr/sbin/cupsd
  [ -x "$cupsd" ] || die "cupsd is not installed (Debian package cups)"
  [ -e /usr/lib/cups/backend/cups-pdf ] ||
    die "the cups-pdf back end is not installed (Debian package printer-driver-cups-pdf)"
  [ -f "$PPD" ] || die "$PPD is missing (Debian package printer-driver-cups-pdf)"
  lpadmin="$(command -v lpadmin || echo /usr/sbin/lpadmin)"
  if [ ! -x "$lpadmin" ] || ! command -v lpstat >/dev/null; then
    die "lpadmin or lpstat is not installed (Debian package cups-client)"
  fi

  stop # a scheduler left over from an earlier run in the same folder
  # The scheduler drops to the lp user for filters, which read the spool:
  # the folders on the way must let them through.
  chmod 755 "$dir"
  mkdir -p "$dir/etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/tmp"
  rm -f "$socket" "$dir/etc/printers.conf" "$dir/log/error_log"

  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
SystemGroup root lpadmin
FileDevice No
EOF
  # No network port, no sharing, no discovery: the socket is the only way in.
  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $socket
LogLevel warn
Browsing No
BrowseLocalProtocols none
WebInterface No
IdleExitTimeout 0
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

  "${SUDO[@]}" "$cupsd" -t -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/check.log" 2>&1 ||
    die "the scheduler's configuration was refused: $(cat "$dir/log/check.log")"
  # In the foreground from cupsd's point of view, in the background from ours,
  # so that its process id is known and nothing is left once it is stopped.
  "${SUDO[@]}" "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  # Through sudo this is sudo's id: sudo hands the signals it gets on to cupsd.
  local pid=$!
  echo "$pid" >"$pidfile"

  for _ in $(seq 100); do
    answers && break
    if ! "${SUDO[@]}" kill -0 "$pid" 2>/dev/null; then
      die "the scheduler stopped at once: $(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null)"
    fi
    sleep 0.1
  done
  answers || {
    stop
    die "the scheduler did not answer on $socket: $(cat "$dir/log/error_log" 2>/dev/null)"
  }

  if ! "${SUDO[@]}" "$lpadmin" -h "$socket" -p "$QUEUE" -E -v cups-pdf:/ -P "$PPD" \
    -D "PDF printer for the tests" >"$dir/log/lpadmin.log" 2>&1 ||
    ! "${SUDO[@]}" "$lpadmin" -h "$socket" -d "$QUEUE" >>"$dir/log/lpadmin.log" 2>&1; then
    stop
    die "the queue $QUEUE could not be added: $(cat "$dir/log/lpadmin.log")"
  fi
  local default
  default="$(LC_ALL=C lpstat -h "$socket" -d 2>&1 || true)"
  case "$default" in
  *": $QUEUE") ;;
  *)
    stop
    die "the queue $QUEUE is not the default printer: $default"
    ;;
  esac
  echo "$socket"
}

case "$command" in
start) start ;;
stop) stop ;;
*) usage ;;
esac
