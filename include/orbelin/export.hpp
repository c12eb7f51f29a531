// ORBELIN_EXPORT marks the declarations of the public interface. The library
// is compiled with every other symbol hidden, so a shared build exports these
// and nothing of orbelin::internal.
//
// ORBELIN_SHARED is defined for whatever uses or builds a shared library (the
// CMake target and orbelin.pc say so); ORBELIN_BUILDING only while the library
// itself is compiled. Windows needs both to choose between exporting and
// importing; elsewhere the symbol is simply made visible.
// Threads: macros only; nothing here is shared state.
#ifndef ORBELIN_EXPORT_HPP_
#define ORBELIN_EXPORT_HPP_

#if defined(_WIN32) || defined(__CYGWIN__)
#if !defined(ORBELIN_SHARED)
#define ORBELIN_EXPORT
#elif defined(ORBELIN_BUILDING)
#define ORBELIN_EXPORT __declspec(dllexport)
#else
#define ORBELIN_EXPORT __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define ORBELIN_EXPORT __attribute__((visibility("default")))
#else
#define ORBELIN_EXPORT
#endif

#endif  // ORBELIN_EXPORT_HPP_
