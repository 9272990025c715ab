// The microphone's samples as they come, handed from the audio thread to the
// page: the first channel of each block of 128 frames.
class Recorder extends AudioWorkletProcessor {
  process(inputs) {
    const channels = inputs[0];
    if (channels && channels.length > 0) this.port.postMessage(channels[0].slice(0));
    return true;
  }
}

registerProcessor('recorder', Recorder);
