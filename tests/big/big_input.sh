#!/bin/sh
# One big input given to the program as a player or a level maker would give it, under the
# memory bound of velmora_bounded_run (CTest's TIMEOUT bounds the time). Each case runs in a
# fresh folder of its own, on a profile of its own.
#   big_input.sh CASE VELMORA BOUNDED_RUN RSS_MB SOURCE_DIR
set -eu
case_name=$1 velmora=$2 bounded=$3 rss=$4 source=$5
big="$source/tests/big"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$bounded" --rss-mb "$rss" "$@"; }
export XDG_DATA_HOME="$work/home" XDG_CACHE_HOME="$work/cache"

case "$case_name" in
  fifty_thousand_drops)  # 998 pools of 50 drops: refused by the check, at once
    run --exit 1 --line "998_lava_markers.json: markers[22].piece: a level pours at most 20 pools of lava and water" \
        -- "$velmora" --check-level "$big/998_lava_markers.json" ;;
  sixteen_pools)  # within the limit: still a legal level
    run --exit 0 --line "ok $big/16_pools.json" -- "$velmora" --check-level "$big/16_pools.json" ;;
  twenty_pools_play)  # the most pools a level may pour, played for five seconds
    run --exit 0 -- "$velmora" --headless --frames 300 --profile "$work/prefs.sqlite" --level-file "$big/20_pools.json" ;;
  banner_20000px)  # a 20,000 x 20,000 px banner (a 48 KB file) is refused from its header
    mkdir -p "$XDG_DATA_HOME/velmora"
    cp "$big/banner_20000px.png" "$XDG_DATA_HOME/velmora/"
    printf '{"clickUrl": "https://quenor.example/", "image": "banner_20000px.png", "size": [200, 100]}\n' \
      >"$XDG_DATA_HOME/velmora/cross_promotion.json"
    run --exit 0 --line "banner_20000px.png: 20000 x 20000 pixels" \
        -- "$velmora" --headless --frames 30 --profile "$work/prefs.sqlite" ;;
  rig_100000_bones)  # the monsters' rig as 100,000 chained bones: refused once for three monsters, the level plays
    cp -R "$source/data" "$work/data"
    awk 'BEGIN {
      printf "{\"version\": 1, \"bones\": [{\"name\": \"b0\"}"
      for (i = 1; i < 100000; i++) printf ", {\"name\": \"b%d\", \"parent\": \"b%d\", \"length\": 1}", i, i - 1
      print "]}"
    }' >"$work/data/skeletons/monster.json"
    run --exit 0 --once "monster.json: bones: holds 100000 bones; a rig has at most 500" \
        -- "$velmora" --headless --frames 120 --profile "$work/prefs.sqlite" --data "$work/data" --mode kill_enemy --level 12 ;;
  *) echo "big_input.sh: no case $case_name" >&2; exit 2 ;;
esac
