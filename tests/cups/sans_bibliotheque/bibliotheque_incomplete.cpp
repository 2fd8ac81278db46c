// A library that takes the CUPS client library's name but holds none of its functions: the
// printer finds it first when LD_LIBRARY_PATH points at its folder.
extern "C" {
int okavire_rien = 0;
}
