# The reference documentation (HTML, from the public headers and docs/) is the
# target 'docs' when Doxygen is there; it is not part of the default build.
