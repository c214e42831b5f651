#!/bin/sh
# A CUPS backend that copies each job, byte for byte, into the folder named
# by its device URI (capture:/some/folder): job-ID.prn, written as
# job-ID.tmp and renamed when complete. Used by the spooler test.
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Kestrafon test capture"'
  exit 0
fi
folder="${DEVICE_URI#capture:}"
partial="$folder/job-$1.tmp"
if [ -n "$6" ]; then
  cat -- "$6" > "$partial" || exit 1
else
  cat > "$partial" || exit 1
fi
mv -- "$partial" "$folder/job-$1.prn" || exit 1
exit 0
