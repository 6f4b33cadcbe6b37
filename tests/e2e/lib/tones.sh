# Sourced by the sound tests. check_tones NAME TABLE FILE [RATE]: the tones measured in a
# recording (WAV, or raw samples at RATE) must be those of TABLE ("HZ:TICKS HZ:TICKS ..."),
# each within 0.5 Hz and within one sample of its tick count. Needs $probe.
check_tones() {
  local name="$1" table="$2"
  "$probe" measure "${@:3}" >"$work/$name.tones"
  awk -v name="$name" -v table="$table" '
    BEGIN { count = split(table, wanted, " ")
            for (i = 1; i <= count; i++) { split(wanted[i], p, ":"); hz[i] = p[1]; ticks[i] = p[2] } }
    { n++; rate = $5
      want = ticks[n] * 2048 * rate / 1193180
      if (n > count || ($4 - hz[n])^2 > 0.25 || ($3 - want)^2 > 1) {
        printf "%s: tone %d is %.3f Hz for %.2f samples; wanted %s Hz for %.2f\n", name, n, $4, $3, hz[n], want
        bad = 1 } }
    END { if (n != count) { printf "%s: %d tones, wanted %d\n", name, n, count; bad = 1 }
          if (bad) exit 1; printf "%s: %d tones as wanted\n", name, count }' "$work/$name.tones"
}

# The welcome tune: c, c and g of octave 4.
welcome_tune="1047.6:130 1047.6:130 1570.0:525"
