# need_tool.sh - sourced by the test scripts: need_tool TOOL... ends a test
# whose tool is missing. Where it runs by hand the test is skipped (exit 77);
# under CI=true it fails and names the tool, so a machine without it cannot
# pass in silence.
need_tool() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 && continue
        if [ "${CI:-}" = true ]; then
            echo "FAIL: $tool is not installed (under CI=true a missing tool fails the test)"
            exit 1
        fi
        echo "SKIP: $tool is not installed"
        exit 77
    done
}
