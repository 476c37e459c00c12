/* The bare line pass: the least any reader of lines must do. The file read in 64 KiB blocks,
   each line end found with memchr, nothing else done with the lines; prints the line count. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char buffer[64 * 1024];
  if (argc != 2) return 2;
  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  unsigned long lines = 0;
  int open_line = 0; /* bytes after the last line end */
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    const char* p = buffer;
    const char* end = buffer + n;
    const char* nl;
    while ((nl = memchr(p, '\n', (size_t)(end - p))) != NULL) {
      ++lines;
      p = nl + 1;
    }
    open_line = p != end;
  }
  close(fd);
  if (n < 0) return 1;
  printf("%lu\n", lines + (unsigned long)open_line);
  return 0;
}
