# Debian package
