#!/usr/bin/perl
# Writes, as a PO template on standard output, the texts of the web pages that
# the browser shows in the pupil's language and that no script holds
# (web/language.js translates them by the same rules):
#   - an HTML element marked data-tr: its text (spaces run together), or the
#     value of data-tr when it has one ("Level {level}", where the page fills
#     in the number); data-tr-html: its inner HTML, tags and all;
#   - each attribute that data-tr-attrs names ("title aria-label"): its value;
#   - data-tr-note: a note for the translators;
#   - a lesson's one-line summary (add_lesson in its CMakeLists.txt), which
#     the index shows beside the lesson's level.
# xgettext cannot read HTML, hence this small extractor; scripts/update-pot.sh
# joins its output to the template.
#   scripts/web-messages.pl FILE...   (.html pages, lessons' CMakeLists.txt)
use strict;
use warnings;

my @order;   # message ids in the order first seen
my %where;   # id -> [files]
my %notes;   # id -> [notes]

sub add {
    my ($id, $file, $note) = @_;
    die "$file: an empty text is marked for translation\n" if $id eq '';
    if (!exists $where{$id}) {
        push @order, $id;
        $where{$id} = [];
        $notes{$id} = [];
    }
    push @{$where{$id}}, $file unless grep { $_ eq $file } @{$where{$id}};
    push @{$notes{$id}}, $note if defined $note && !grep { $_ eq $note } @{$notes{$id}};
}

sub squeeze {
    my ($text) = @_;
    $text =~ s/\s+/ /g;
    $text =~ s/^ | $//g;
    return $text;
}

sub attribute {
    my ($attributes, $name) = @_;
    return $attributes =~ /(?:^|\s)\Q$name\E="([^"]*)"/ ? $1 : undef;
}

for my $file (@ARGV) {
    open(my $in, '<:raw', $file) or die "$file: $!\n";
    local $/;
    my $text = <$in>;
    close $in;
    if ($file =~ /CMakeLists\.txt$/) {
        add($1, $file, "The lesson's summary on the index, after its level") if $text =~ /add_lesson\(\s*\d+\s+"([^"]*)"/;
        next;
    }
    while ($text =~ /<(\w+)((?:\s[^>]*)?)>/g) {
        my ($tag, $attributes) = ($1, $2);
        my $after = pos($text);
        next unless $attributes =~ /\sdata-tr/;
        my $note = attribute($attributes, 'data-tr-note');
        for my $name (split ' ', attribute($attributes, 'data-tr-attrs') // '') {
            my $value = attribute($attributes, "data-tr-$name") // attribute($attributes, $name);
            die "$file: <$tag> has no $name to translate\n" unless defined $value;
            add($value, $file, $note);
        }
        my $html = $attributes =~ /(?:^|\s)data-tr-html(?:[\s=]|$)/;
        next unless $html || $attributes =~ /(?:^|\s)data-tr(?:[\s=]|$)/;
        my $id = attribute($attributes, 'data-tr');
        if (!defined $id || $id eq '') {
            my $rest = substr($text, $after);
            $rest =~ m{^(.*?)</\Q$tag\E>}s or die "$file: <$tag data-tr> is not closed\n";
            $id = squeeze($1);
            die "$file: <$tag data-tr> holds markup or an entity (mark it data-tr-html)\n"
                if !$html && $id =~ /[<&]/;
        }
        add($id, $file, $note);
    }
}

sub quoted {
    my ($text) = @_;
    $text =~ s/\\/\\\\/g;
    $text =~ s/"/\\"/g;
    return "\"$text\"";
}

binmode STDOUT, ':raw';
print "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
for my $id (@order) {
    print "\n";
    print "#. TRANSLATORS: $_\n" for @{$notes{$id}};
    print "#: $_\n" for @{$where{$id}};
    print "msgid ", quoted($id), "\nmsgstr \"\"\n";
}
