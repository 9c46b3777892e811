#!/usr/bin/env bash
# Runs the desktop's RealtimeKit service on a private system bus, to measure `kez-bench timing`
# as a normal user on a machine without a desktop session (a build server, a container).
# Benchmark only; run as root. Needs the Debian packages dbus, polkitd and rtkit.
#
#   bench/realtimekit-bus.sh start          # prints the bus address to export
#   export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/kez-realtimekit/system_bus_socket
#   setpriv --reuid=65534 --regid=65534 --clear-groups build/bench/kez-bench timing
#   bench/realtimekit-bus.sh stop
#
# The service asks PolicyKit before every grant; its policy grants real-time priority to
# processes of an active desktop session. Without a session manager there is no session, so
# while the bus runs a PolicyKit rule grants the service's two actions to the user the
# benchmark runs as (KEZ_BENCH_USER, default nobody), and `stop` removes it again.
set -euo pipefail

dir=/run/kez-realtimekit
rule=/etc/polkit-1/rules.d/49-kez-bench-realtimekit.rules
user=${KEZ_BENCH_USER:-nobody}
address="unix:path=$dir/system_bus_socket"

stop() {
  for name in rtkit polkitd bus; do
    if [ -f "$dir/$name.pid" ]; then
      kill "$(cat "$dir/$name.pid")" 2>/dev/null || true
      rm -f "$dir/$name.pid"
    fi
  done
  rm -f "$rule" "$dir/system_bus_socket"
}

start() {
  [ "$(id -u)" -eq 0 ] || { echo "realtimekit-bus.sh: run as root (benchmark only)" >&2; exit 1; }
  for program in dbus-daemon /usr/lib/polkit-1/polkitd /usr/libexec/rtkit-daemon; do
    command -v "$program" >/dev/null || { echo "realtimekit-bus.sh: $program missing (apt-get install dbus polkitd rtkit)" >&2; exit 1; }
  done
  stop
  mkdir -p "$dir" /etc/polkit-1/rules.d
  # The system bus's own configuration with our socket, in the foreground, no activation.
  sed -e "s|<listen>.*</listen>|<listen>$address</listen>|" \
      -e '/<fork\/>/d' -e '/<pidfile>/d' -e '/<syslog\/>/d' -e '/<servicehelper>/d' \
      -e '/<standard_system_servicedirs\/>/d' -e 's|<includedir>system.d</includedir>|<includedir>/usr/share/dbus-1/system.d</includedir>|' \
      /usr/share/dbus-1/system.conf > "$dir/system.conf"
  dbus-daemon --config-file="$dir/system.conf" --nofork --nopidfile > "$dir/bus.log" 2>&1 &
  echo $! > "$dir/bus.pid"
  for _ in $(seq 50); do [ -S "$dir/system_bus_socket" ] && break; sleep 0.1; done

  cat > "$rule" <<RULE
// Written by kez bench/realtimekit-bus.sh for a timing benchmark; removed by its 'stop'.
polkit.addRule(function(action, subject) {
    if (action.id.indexOf("org.freedesktop.RealtimeKit1.") == 0 && subject.user == "$user")
        return polkit.Result.YES;
});
RULE
  DBUS_SYSTEM_BUS_ADDRESS=$address /usr/lib/polkit-1/polkitd --no-debug > "$dir/polkitd.log" 2>&1 &
  echo $! > "$dir/polkitd.pid"
  sleep 1
  # The service forbids itself to write files (RLIMIT_FSIZE 0): its log goes through a pipe.
  DBUS_SYSTEM_BUS_ADDRESS=$address sh -c "echo \$\$ > $dir/rtkit.pid; exec /usr/libexec/rtkit-daemon --stderr" 2>&1 |
    cat > "$dir/rtkit.log" &
  sleep 1
  echo "DBUS_SYSTEM_BUS_ADDRESS=$address"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
