#pragma once
// The program's one document: an empty shell. The project lives in the application object,
// so the document holds nothing and saves nothing.

class CGenarium_Doc {
 public:
  bool OnNewDocument() { return true; }
};
