#!/bin/sh
# Rebuilds the local content files in content/assets with the content tool.
#   tools/content_tool/make_content.sh BUILD_DIR
set -e
here=$(cd "$(dirname "$0")" && pwd)
tool="$1/bin/content_tool"
out="$here/../../content/assets"
mkdir -p "$out" "$here/../../content/icons"
"$tool" encrypt "$here/plain/UserDetails.xml" "$out/UserDetails.xml"
"$tool" encrypt "$here/plain/LoadText.txt" "$out/LoadText.txt"
"$tool" encrypt "$here/plain/UserContent.txt" "$out/UserContent.txt"
"$tool" picture "$out/Disclaimer.png" 512 256 "#1d2434" "#ffc629" "DISCLAIMER|A WORK OF FICTION.|ANY LIKENESS TO REAL|PEOPLE OR PLACES|IS A COINCIDENCE."
"$tool" picture "$out/PrivacyPanel.jpg" 1024 576 "#f2f2f2" "#1d2434" "PRIVACY|YOUR PROGRESS STAYS ON THIS COMPUTER.|NO PERSONAL DATA IS SENT.|NO OUTSIDE ADS IN THIS BUILD."
"$tool" picture "$out/WithDrawpanel.jpg" 1024 576 "#f2f2f2" "#1d2434" "WITHDRAW CONSENT|DELETE THE GAME'S DATA FOLDER|TO REMOVE EVERYTHING IT KEPT."
"$tool" picture "$out/UserSplash.jpg" 1024 576 "#0d111b" "#ff7a1a" "RIOT TITAN|BREAK THE BARS.|RULE THE YARD."
"$tool" picture "$out/HouseAd.png" 1280 720 "#ff7a1a" "#0d111b" "NEW FROM RIOT TITAN STUDIO|YARD BRAWL|FIGHT YOUR WAY OUT.|TAP TO SEE IT IN THE STORE"
"$tool" gif "$out/com.riottitan.yardbrawl.gif" 160 160 "#ff7a1a" "#0d111b" "YARD|BRAWL" 12
"$tool" gif "$out/com.riottitan.cellblock.gif" 160 160 "#1d2434" "#ffc629" "CELL|BLOCK|RUN" 8
for size in 64 128 256; do "$tool" icon "$here/../../content/icons/riot-titan-$size.png" "$size"; done
