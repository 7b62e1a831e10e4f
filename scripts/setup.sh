# The set-up that ./run.sh and ./test.sh share; sourced, not run.
#   install_missing WHO PACKAGE...
# Installs the Debian packages of the list that are missing, when run as root; otherwise
# names them and stops the calling script.
install_missing() {
    local who=$1
    shift
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "$who: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "$who: missing packages: ${missing[*]} (run as root, or install them)" >&2
        exit 1
    fi
}
