#!/usr/bin/env bash
# Makes the self-signed certificate that the update tests serve HTTPS with,
# to show that a certificate nobody vouches for is refused.
set -euo pipefail
cd "$(dirname "$0")"
openssl req -x509 -newkey rsa:2048 -nodes -days 36500 \
  -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
  -keyout selfsigned.key -out selfsigned.crt
