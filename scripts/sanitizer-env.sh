# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: how the sanitized
# binaries report. Every finding stops the program with an error status;
# leaks of libraries that are not ours are listed in scripts/lsan.supp.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# intercept_tls_get_addr=0: the __tls_get_addr interceptor of this clang's
# runtime (Debian 12 has 14; the fault lasted to LLVM 16) takes a dynamic TLS block that happens to
# start 16 bytes past a page boundary for a pre-2.25 glibc header and reads
# garbage as its bounds; the leak checker's tracer then dies on exit
# ("Tracer caught signal 11", no leak reported). Mesa's driver, loaded with
# dlopen, has such blocks, so the GL tests hit it now and then.
export ASAN_OPTIONS="intercept_tls_get_addr=0:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
