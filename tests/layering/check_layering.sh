#!/bin/bash
# Keeps the arrows pointing down.
#
#   check_layering.sh includes SRC_DIR
#       Every #include "..." in SRC_DIR names a file of its own folder or of a
#       folder on a lower line of LAYERS below; a folder on no line fails.
#       The program (every folder but driver) neither includes a test
#       interface (*Testing.h) nor names anything of a testing namespace;
#       only the platform's test interfaces (its *Testing.h and *Testing.cpp,
#       built into tonecast_testing) do.
#   check_layering.sh targets CMAKE SOURCE_DIR GENERATOR
#       Configures SOURCE_DIR afresh into a scratch folder, asks CMake for the
#       target graph (--graphviz) and fails on a cycle among our own targets,
#       and when the tonecast executable links a test interface library
#       (tonecast_testing or a *_testing part of it), directly or not.
set -euo pipefail

# Lowest first. A folder may include its own files and those of folders on
# the lines above its own; folders that share a line are peers and keep out
# of each other. Subfolders belong to the longest folder named here.
LAYERS='
platform/base
platform/system
platform/display platform/audio platform/com platform/media/midi
platform/media
platform/win/gdi
platform/win/window
platform/win/menu
platform/win/resources
platform/win/controls
platform/win/dialog
platform/start
platform/afx
settings res
controls capture playback
dialog
app
driver
'

# The window system keeps its public headers in platform/win itself; each
# belongs to the part that implements it.
WIN_HEADERS='
platform/win/WinMessages.h platform/win/window
platform/win/Window.h platform/win/window
platform/win/Testing.h platform/win/window
platform/win/DropFiles.h platform/win/window
platform/win/InputMethod.h platform/win/window
platform/win/Gdi.h platform/win/gdi
platform/win/Menu.h platform/win/menu
platform/win/DialogTemplate.h platform/win/resources
platform/win/Resources.h platform/win/resources
platform/win/Controls.h platform/win/controls
platform/win/ToolTipTesting.h platform/win/controls
platform/win/Dialog.h platform/win/dialog
platform/win/CommonDialogs.h platform/win/dialog
platform/win/FileDialogTesting.h platform/win/dialog
platform/win/MessageBoxTesting.h platform/win/dialog
platform/win/QuitSignals.h platform/win/dialog
'

check_includes() {
    local src=$1
    cd "$src"
    find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort |
        xargs awk -v layers="$LAYERS" -v headers="$WIN_HEADERS" '
        BEGIN {
            n = split(layers, lines, "\n")
            rank = 0
            for (i = 1; i <= n; i++) {
                if (lines[i] == "") continue
                rank++
                m = split(lines[i], folders, " ")
                for (j = 1; j <= m; j++) rankOf[folders[j]] = rank
            }
            n = split(headers, lines, "\n")
            for (i = 1; i <= n; i++) {
                if (split(lines[i], pair, " ") == 2) ownerOf[pair[1]] = pair[2]
            }
            bad = 0
        }
        # The folder a path belongs to: its owner when it is a public header
        # of the window system, else the longest folder of LAYERS it is in.
        function unitOf(path,    dir) {
            if (path in ownerOf) return ownerOf[path]
            dir = path
            while (sub(/\/[^\/]*$/, "", dir)) {
                if (dir in rankOf) return dir
            }
            return ""
        }
        FNR == 1 {
            from = unitOf(FILENAME)
            if (from == "") {
                printf "%s: its folder is on no line of the layer list\n", FILENAME
                bad = 1
            }
        }
        /^[ \t]*#[ \t]*include[ \t]*"/ {
            if (from == "") next
            target = $0
            sub(/^[^"]*"/, "", target)
            sub(/".*$/, "", target)
            to = unitOf(target)
            if (to == "") {
                printf "%s:%d: includes %s, whose folder is on no line of the layer list\n", FILENAME, FNR, target
                bad = 1
            } else if (to != from && rankOf[to] >= rankOf[from]) {
                printf "%s:%d: %s includes %s of %s, %s\n", FILENAME, FNR, from, target, to,
                       rankOf[to] == rankOf[from] ? "a peer" : "a folder above it"
                bad = 1
            }
        }
        END { exit bad }
    '
}

# The program keeps out of the test interfaces: tests and the driver alone
# may provoke the layer or look inside it.
check_test_interfaces() {
    local src=$1
    cd "$src"
    find . -type f \( -name '*.h' -o -name '*.cpp' \) ! -path './driver/*' \
        ! \( -path './platform/*' \( -name '*Testing.h' -o -name '*Testing.cpp' \) \) | sed 's#^\./##' | sort |
        xargs awk '
        BEGIN { bad = 0 }
        /^[ \t]*#[ \t]*include[ \t]*"([^"]*\/)?[^"\/]*Testing\.h"/ {
            printf "%s:%d: the program includes a test interface: %s\n", FILENAME, FNR, $0
            bad = 1
            next
        }
        /(^|[^A-Za-z0-9_])testing::|namespace[ \t]+([A-Za-z0-9_]+::)*testing([^A-Za-z0-9_]|$)/ {
            printf "%s:%d: the program names a testing namespace: %s\n", FILENAME, FNR, $0
            bad = 1
        }
        END { exit bad }
    '
}

check_targets() {
    local cmake=$1 source=$2 generator=$3
    # not local: the EXIT trap runs after the function has returned
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cat >"$scratch/CMakeGraphVizOptions.cmake" <<'EOF'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
EOF
    if ! "$cmake" -S "$source" -B "$scratch" -G "$generator" --graphviz="$scratch/targets.dot" \
        >"$scratch/configure.log" 2>&1; then
        cat "$scratch/configure.log"
        echo "the scratch configure failed"
        return 1
    fi
    # node lines: "nodeN" [ label = "name", ... ]; edge lines: "nodeA" -> "nodeB"
    awk '
        /^[ \t]*"node[0-9]+" \[ label = "/ {
            id = $1; gsub(/"/, "", id)
            name = $0; sub(/^[^=]*= "/, "", name); sub(/".*$/, "", name)
            nameOf[id] = name
        }
        /^[ \t]*"node[0-9]+" -> "node[0-9]+"/ {
            a = $1; b = $3; gsub(/"/, "", a); gsub(/"/, "", b)
            edges[++count] = a " " b
        }
        END {
            for (i = 1; i <= count; i++) {
                split(edges[i], e, " ")
                if (nameOf[e[1]] ~ /^tonecast/ && nameOf[e[2]] ~ /^tonecast/) print nameOf[e[1]], nameOf[e[2]]
            }
        }
    ' "$scratch/targets.dot" >"$scratch/edges.txt"
    if [ ! -s "$scratch/edges.txt" ]; then
        echo "no links between our targets were found in the graph"
        return 1
    fi
    if ! tsort "$scratch/edges.txt" >/dev/null 2>"$scratch/tsort.log"; then
        echo "the CMake target graph has a cycle:"
        sed 's/^tsort: //' "$scratch/tsort.log"
        return 1
    fi
    # Everything the executable links, with the way it gets there.
    awk '
        { next_of[$1] = next_of[$1] " " $2 }
        END {
            if (!("tonecast" in next_of)) { print "the tonecast executable links none of our targets"; exit 1 }
            way["tonecast"] = "tonecast"
            queue[1] = "tonecast"; head = 1; tail = 1; bad = 0
            while (head <= tail) {
                at = queue[head++]
                n = split(next_of[at], targets, " ")
                for (i = 1; i <= n; i++) {
                    t = targets[i]
                    if (t in way) continue
                    way[t] = way[at] " -> " t
                    queue[++tail] = t
                    if (t ~ /_testing$/) {
                        printf "the tonecast executable links a test interface: %s\n", way[t]
                        bad = 1
                    }
                }
            }
            exit bad
        }
    ' "$scratch/edges.txt"
}

case "${1:-}" in
    includes)
        status=0
        (check_includes "$2") || status=1
        (check_test_interfaces "$2") || status=1
        exit $status
        ;;
    targets) check_targets "$2" "$3" "$4" ;;
    *)
        echo "usage: $0 includes SRC_DIR | targets CMAKE SOURCE_DIR GENERATOR" >&2
        exit 2
        ;;
esac
