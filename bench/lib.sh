# Helpers for bench/run.sh: medians, the "key value" lines the bench programs print, the table.

# The median of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; m = int((NR + 1) / 2);
                                      print (NR % 2) ? v[m] : (v[m] + v[m + 1]) / 2 }'
}

# The value of KEY in FILE, a file of "key value" lines.
value_of() {
  awk -v key="$1" '$1 == key { print $2 }' "$2"
}

# Adds a row to $table: row FIGURE OURS REFERENCE UNIT GOAL_KIND GOAL, where GOAL_KIND is
#   ratio  ours / reference at most GOAL
#   above  ours - reference at most GOAL (in UNIT)
#   under  ours below GOAL (in UNIT)
#   none   reported only
row() {
  awk -v f="$1" -v o="$2" -v r="$3" -v u="$4" -v kind="$5" -v g="${6-}" 'BEGIN {
    ratio = (r > 0) ? sprintf("%.3g", o / r) : "-"
    if (kind == "ratio") { goal = "<= " g "x"; met = (r > 0 && o / r <= g) ? "yes" : "NO" }
    else if (kind == "above") { goal = "<= ref + " g " " u; met = (o - r <= g) ? "yes" : "NO" }
    else if (kind == "under") { goal = "< " g " " u; met = (o < g) ? "yes" : "NO" }
    else { goal = "-"; met = "-" }
    printf "%s\t%.1f %s\t%.1f %s\t%s\t%s\t%s\n", f, o, u, r, u, ratio, goal, met
  }' >>"$table"
}

# A row whose cells are given as they are: text_row FIGURE OURS REFERENCE RATIO GOAL MET
text_row() {
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$table"
}

# Prints $table as aligned columns under a header, with a Markdown-like rule.
print_table() {
  { printf 'figure\tours\treference\tratio\tgoal\tmet?\n'; cat "$table"; } | awk -F'\t' '
    { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END {
      for (r = 1; r <= NR; r++) {
        line = "|"
        for (i = 1; i <= 6; i++) line = line " " sprintf("%-" w[i] "s", cell[r, i]) " |"
        print line
        if (r == 1) {
          line = "|"
          for (i = 1; i <= 6; i++) { dash = sprintf("%" w[i] + 2 "s", ""); gsub(/ /, "-", dash); line = line dash "|" }
          print line
        }
      }
    }'
}
