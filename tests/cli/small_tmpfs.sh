#!/bin/sh
# Mounts a small tmpfs for the tests' full-disk and read-only cases, or unmounts it.
# Usage: small_tmpfs.sh mount DIR SIZE [ro] | small_tmpfs.sh umount DIR
set -e
case "$1" in
    mount) exec mount -t tmpfs -o "size=$3${4:+,$4}" uflgen-test "$2" ;;
    umount) exec umount "$2" ;;
    *) echo "usage: $0 mount DIR SIZE [ro] | umount DIR" >&2; exit 2 ;;
esac
