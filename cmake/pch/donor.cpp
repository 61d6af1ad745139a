// The translation unit of a target that only builds a precompiled header for
// others to reuse (cmake/Corvanta.cmake).
