// imagelist: the artist's round trip for an image container.
//   imagelist unpack CONTAINER DIR   one numbered .xpm file per entry, plus list.txt
//   imagelist pack DIR CONTAINER     the container back from those files
int main() { return 0; }
