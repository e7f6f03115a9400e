# build-time hardening flags
