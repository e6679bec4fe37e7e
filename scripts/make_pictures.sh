#!/bin/sh
# Draws the wizard's two pictures and writes them as compiled-in XPM arrays:
#   wizard/pictures/zeltrix_picture.xpm  400 x 297, kPictureXpm
#   wizard/pictures/zeltrix_icon.xpm     106 x 113, kIconXpm
# Needs Debian's imagemagick (6.x), fonts-dejavu-core and python3. The outputs
# are committed, so building never runs this.
set -eu

# Debian's ImageMagick; another "convert" may come first on PATH.
CONVERT=/usr/bin/convert
FONTS=/usr/share/fonts/truetype/dejavu
SANS="$FONTS/DejaVuSans.ttf"
BOLD="$FONTS/DejaVuSans-Bold.ttf"
MONO="$FONTS/DejaVuSansMono-Bold.ttf"

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/wizard/pictures"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One thread keeps blur and quantisation results identical run to run.
export MAGICK_THREAD_LIMIT=1
export OMP_NUM_THREADS=1

"$CONVERT" -version >/dev/null
for f in "$SANS" "$BOLD" "$MONO"; do
    [ -r "$f" ] || { echo "missing font $f (fonts-dejavu-core)" >&2; exit 1; }
done
mkdir -p "$OUT"

# ---------------------------------------------------------------- picture
W=400
H=297

# Measurement trace shown in the chart panel; awk keeps it exact and portable.
TRACE=$(awk 'BEGIN {
    for (x = 178; x <= 380; x += 2) {
        t = (x - 178) / 202.0
        y = 142 - 38 * sin(t * 9.0) * (0.55 + 0.45 * t) - 14 * t
        printf "%s%d,%.1f", (x == 178 ? "M " : " L "), x, y
    }
}')

cat >"$WORK/background.mvg" <<EOF
push graphic-context
  # graph-paper grid over the whole scene
  stroke '#FFFFFF' stroke-opacity 0.06 stroke-width 1 fill none
  $(awk "BEGIN { for (x = 8; x < $W; x += 16) printf \"line %d,0 %d,$H \", x, x;
                 for (y = 8; y < $H; y += 16) printf \"line 0,%d $W,%d \", y, y }")
pop graphic-context
push graphic-context
  # chart panel of the desktop software
  fill '#FFFFFF' fill-opacity 0.07 stroke '#9FD8FF' stroke-opacity 0.45 stroke-width 1
  roundrectangle 166.5,40.5 391.5,196.5 8,8
  stroke '#9FD8FF' stroke-opacity 0.18
  line 178,72 380,72
  line 178,104 380,104
  line 178,136 380,136
  line 178,168 380,168
  stroke '#9FD8FF' stroke-opacity 0.55
  line 178,184 380,184
  line 178,184 178,66
pop graphic-context
push graphic-context
  font '$BOLD' font-size 11 fill '#D8EEFF'
  text 178,58 'CH1'
  font '$SANS' font-size 11 fill '#9FD8FF'
  text 210,58 'temperature'
  font '$MONO' font-size 12 fill '#7CF5B0'
  text 330,58 '23.84'
pop graphic-context
EOF

cat >"$WORK/trace.mvg" <<EOF
stroke '#5CF0A8' stroke-width 2.2 fill none stroke-linejoin round stroke-linecap round
path '$TRACE'
EOF

cat >"$WORK/shadow.mvg" <<EOF
fill black
roundrectangle 24,54 142,270 14,14
stroke black stroke-width 9 fill none stroke-linecap round stroke-linejoin round
path 'M 146,240 C 196,240 204,274 256,274 L 300,274'
fill black stroke none
roundrectangle 300,262 396,286 4,4
EOF

# Device box on the left, cable and USB plug running to the right.
# ImageMagick 6 keeps a url() fill for every later shape, so each gradient
# shape has its own graphic-context; open paths use round joins because with
# mitred ones it also strokes the chord back to the start.
cat >"$WORK/device.mvg" <<EOF
push defs
  push gradient 'body' linear 20,46 136,262
    stop-color '#F4F7FA' 0
    stop-color '#C9D1D9' 0.65
    stop-color '#A9B3BE' 1
  pop gradient
  push gradient 'band' linear 0,124 0,146
    stop-color '#2A7AD0' 0
    stop-color '#15508F' 1
  pop gradient
  push gradient 'lcd' linear 0,67 0,107
    stop-color '#B8F2D6' 0
    stop-color '#6FCCA3' 1
  pop gradient
  push gradient 'knob' linear 40,197 76,233
    stop-color '#6B7682' 0
    stop-color '#252B31' 1
  pop gradient
  push gradient 'button1' linear 0,201 0,213
    stop-color '#E9EDF1' 0
    stop-color '#9AA4AF' 1
  pop gradient
  push gradient 'button2' linear 0,219 0,231
    stop-color '#E9EDF1' 0
    stop-color '#9AA4AF' 1
  pop gradient
  push gradient 'plug' linear 0,256 0,280
    stop-color '#3A4149' 0
    stop-color '#1C2126' 1
  pop gradient
  push gradient 'metal' linear 0,259 0,277
    stop-color '#F2F4F6' 0
    stop-color '#A7AFB8' 0.55
    stop-color '#D9DEE3' 1
  pop gradient
pop defs

# cable first so the port and plug sit on top of it
push graphic-context
  fill none stroke-linecap round stroke-linejoin round
  stroke '#15191D' stroke-width 8
  path 'M 140,236 C 190,236 198,268 250,268 L 300,268'
  stroke '#2C3238' stroke-width 5
  path 'M 140,236 C 190,236 198,268 250,268 L 300,268'
  stroke '#56606A' stroke-width 1.2
  path 'M 140,234.6 C 190,234.6 198,266.6 250,266.6 L 300,266.6'
pop graphic-context

# feet
fill '#2B3035' stroke none
roundrectangle 30,258 48,267 2,2
roundrectangle 108,258 126,267 2,2

# body
push graphic-context
  fill 'url(#body)' stroke '#56606B' stroke-width 1.5
  roundrectangle 20,46 136,262 14,14
pop graphic-context
push graphic-context
  fill none stroke '#FFFFFF' stroke-opacity 0.7 stroke-width 1
  roundrectangle 22.5,48.5 133.5,259.5 12,12
pop graphic-context

# corner screws
fill '#8E99A5' stroke '#5E6873' stroke-width 1
circle 29,55 32,55
circle 127,55 130,55
circle 29,253 32,253
circle 127,253 130,253

# display
fill '#1E252B' stroke '#0F1316' stroke-width 1
roundrectangle 31,61 125,113 6,6
push graphic-context
  fill 'url(#lcd)' stroke none
  rectangle 36,66 120,108
pop graphic-context
font '$BOLD' font-size 8 fill '#1F5C45' stroke none
text 40,76 'CH1'
text 101,76 'USB'
font '$MONO' font-size 21 fill '#123B2B'
text 39,101 '23.84'
font '$BOLD' font-size 9
text 106,101 '°C'

# name band
push graphic-context
  fill 'url(#band)' stroke none
  rectangle 21,124 135,146
pop graphic-context
fill '#FFFFFF' stroke none font '$BOLD' font-size 12.5
text 33,140 'ZELTRIX-100'

# status LEDs
fill '#2A3036' stroke none
circle 46,168 52.5,168
circle 78,168 84.5,168
circle 110,168 116.5,168
fill '#3DFF7A'
circle 46,168 50.5,168
fill '#FFC23D'
circle 78,168 82.5,168
fill '#6E2A2A'
circle 110,168 114.5,168
fill '#FFFFFF' fill-opacity 0.8
circle 44.5,166.5 45.7,166.5
circle 76.5,166.5 77.7,166.5
fill-opacity 1
font '$BOLD' font-size 7 fill '#4A5560'
text 38,185 'PWR'
text 72,185 'USB'
text 102,185 'ERR'

# control knob
fill '#4C5660' stroke none
circle 58,215 58,236
push graphic-context
  fill 'url(#knob)' stroke '#1A1F24' stroke-width 1
  circle 58,215 58,233
pop graphic-context
stroke '#E6ECF2' stroke-width 2.5 stroke-linecap round
line 58,215 69,204

# push buttons
stroke '#5E6873' stroke-width 1
push graphic-context
  fill 'url(#button1)'
  roundrectangle 90,201 122,213 4,4
pop graphic-context
push graphic-context
  fill 'url(#button2)'
  roundrectangle 90,219 122,231 4,4
pop graphic-context
fill '#4A5560' stroke none
polygon 102,210 110,210 106,204
polygon 102,222 110,222 106,228

# USB port on the right side
fill '#2B3035' stroke '#15191C' stroke-width 1
rectangle 134,228 144,244

# plug: strain relief, body, metal shell
fill '#1B1F24' stroke none
polygon 298,263 314,260 314,276 298,273
push graphic-context
  fill 'url(#plug)' stroke '#0E1114' stroke-width 1
  roundrectangle 312,256 356,280 4,4
pop graphic-context
push graphic-context
  fill 'url(#metal)' stroke '#6C7580' stroke-width 1
  rectangle 356,259 392,277
pop graphic-context
fill '#3A4148' stroke none
rectangle 366,264 373,268
rectangle 379,264 386,268
EOF

# USB trident on the plug body, pointing toward the tip.
cat >"$WORK/trident.mvg" <<EOF
stroke '#AEB7C1' stroke-width 1.6 fill none stroke-linecap round stroke-linejoin round
line 320,268 346,268
line 326,268 331,262
line 331,262 338,262
line 330,268 335,274
line 335,274 340,274
fill '#AEB7C1' stroke none
circle 320,268 322.4,268
circle 338.5,262 340.3,262
rectangle 339,272.3 342.4,275.7
polygon 351,268 345,264.5 345,271.5
EOF

cat >"$WORK/caption.mvg" <<EOF
font '$SANS' font-size 12 fill '#D8EEFF'
text 174,222 'USB measurement & control'
EOF

# Sky-to-sea gradient with a soft light behind the chart.
"$CONVERT" -size ${W}x${H} gradient:'#071B33-#1C6A99' \
    \( -size 360x300 radial-gradient:'rgba(80,170,225,0.45)-rgba(80,170,225,0)' \) \
    -geometry +110-60 -compose over -composite \
    -draw "$(cat "$WORK/background.mvg")" \
    "$WORK/picture_bg.png"

# Glowing trace: a blurred wide copy under the sharp line.
"$CONVERT" -size ${W}x${H} xc:none \
    \( -size ${W}x${H} xc:none -draw "stroke '#5CF0A8' stroke-width 6 fill none stroke-linejoin round path '$TRACE'" -blur 0x3 \) \
    -compose over -composite -draw "$(cat "$WORK/trace.mvg")" \
    "$WORK/picture_trace.png"

"$CONVERT" -size ${W}x${H} xc:none -draw "$(cat "$WORK/shadow.mvg")" \
    -channel A -blur 0x5 -evaluate multiply 0.55 +channel \
    "$WORK/picture_shadow.png"

# LED glow around the two lit LEDs.
"$CONVERT" -size ${W}x${H} xc:none \
    -draw "fill '#3DFF7A' circle 46,168 55,168 fill '#FFC23D' circle 78,168 86,168" \
    -channel A -blur 0x4 -evaluate multiply 0.6 +channel \
    "$WORK/picture_glow.png"

# No dithering: crisp text and edges matter more than faint gradient steps.
"$CONVERT" "$WORK/picture_bg.png" \
    "$WORK/picture_trace.png" -compose over -composite \
    "$WORK/picture_shadow.png" -compose over -composite \
    -draw "$(cat "$WORK/device.mvg")" \
    -draw "$(cat "$WORK/trident.mvg")" \
    "$WORK/picture_glow.png" -compose screen -composite \
    -draw "$(cat "$WORK/caption.mvg")" \
    -alpha off -dither None -colors 252 \
    -depth 8 "rgb:$WORK/picture.rgb"

python3 "$ROOT/scripts/rgb_to_xpm.py" $W $H "$WORK/picture.rgb" kPictureXpm \
    "$OUT/zeltrix_picture.xpm" scripts/make_pictures.sh

# ------------------------------------------------------------------- icon
IW=106
IH=113

cat >"$WORK/icon.mvg" <<EOF
push defs
  push gradient 'plate' linear 0,4 0,109
    stop-color '#3D8EE0' 0
    stop-color '#1553A0' 1
  pop gradient
pop defs
fill '#0B2442' stroke none
rectangle 0,0 105,112
push graphic-context
  fill 'url(#plate)' stroke '#061628' stroke-width 1.5
  roundrectangle 4,4 101,108 16,16
pop graphic-context
push graphic-context
  fill none stroke '#FFFFFF' stroke-opacity 0.35 stroke-width 1.5
  roundrectangle 7.5,7.5 97.5,104.5 13,13
pop graphic-context

# the Z
fill '#FFFFFF' stroke none
polygon 25,16 81,16 81,28 44,64 81,64 81,76 25,76 25,64 62,28 25,28

# USB trident under it
stroke '#FFFFFF' stroke-width 3 fill none stroke-linecap round stroke-linejoin round
line 31,93 72,93
path 'M 41,93 L 49,85 L 59,85'
path 'M 48,93 L 56,100 L 64,100'
fill '#FFFFFF' stroke none
circle 31,93 35,93
circle 60,85 63.2,85
rectangle 62,97 68,103
polygon 79,93 70,87.5 70,98.5
EOF

"$CONVERT" -size ${IW}x${IH} xc:'#0B2442' -draw "$(cat "$WORK/icon.mvg")" \
    -alpha off -dither None -colors 64 \
    -depth 8 "rgb:$WORK/icon.rgb"

python3 "$ROOT/scripts/rgb_to_xpm.py" $IW $IH "$WORK/icon.rgb" kIconXpm \
    "$OUT/zeltrix_icon.xpm" scripts/make_pictures.sh

# The Windows program icon, from the same picture the window shows, padded to a square.
"$CONVERT" "$OUT/zeltrix_icon.xpm" -background '#0B2442' -gravity center -extent 113x113 \
    -define icon:auto-resize=64,48,32,16 "$ROOT/app/zeltrix_setup.ico"
