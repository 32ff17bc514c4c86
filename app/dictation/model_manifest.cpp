#include "app/dictation/model_manifest.h"

#include <sys/stat.h>

#include "app/dictation/dictation_model_texts.h"

namespace wf {

ModelManifest ModelManifest::parakeet() {
  return {
      "https://huggingface.co/" + std::string(modelRepository) + "/resolve/main/",
      {
          {"encoder.int8.onnx", 652'184'281},
          {"decoder.int8.onnx", 11'845'275},
          {"joiner.int8.onnx", 6'355'277},
          {"tokens.txt", 93'939},
      },
  };
}

bool ModelManifest::isPresent(const std::string& folder) const {
  for (const auto& file : files) {
    struct stat st;
    const std::string path = folder + "/" + file.name;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != file.size) return false;
  }
  return true;
}

}  // namespace wf
