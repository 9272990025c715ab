# Spoken English numbers for the listening benchmark: spell(n) gives the words
# of 0 <= n <= 999 the way the English pack's number rule says them ("three
# hundred forty two", never "and"), lower case. Loaded with awk -f beside the
# script that uses it.

function spell_below_hundred(n,    ones, tens, teens) {
  split("one two three four five six seven eight nine", ones, " ")
  split("ten eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen", teens, " ")
  split("twenty thirty forty fifty sixty seventy eighty ninety", tens, " ")
  if (n < 10) return ones[n]
  if (n < 20) return teens[n - 9]
  return tens[int(n / 10) - 1] (n % 10 ? " " ones[n % 10] : "")
}

function spell(n,    words) {
  if (n == 0) return "zero"
  words = ""
  if (n >= 100) words = spell_below_hundred(int(n / 100)) " hundred"
  if (n % 100) words = words (words == "" ? "" : " ") spell_below_hundred(n % 100)
  return words
}
