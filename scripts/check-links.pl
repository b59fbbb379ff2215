#!/usr/bin/perl
# Fails, naming each one, on a relative link in the given Markdown files that
# leads nowhere: a file or folder that is not there, or a "#fragment" that no
# heading of the file it names (or of the linking file) gives. Web addresses
# are left alone; code spans and indented code blocks are skipped, so a
# command quoted in a document is not taken for a link.
#   scripts/check-links.pl README.md docs/*.md
use strict;
use warnings;
use File::Basename qw(dirname);
use File::Spec;

# The fragment a heading's text gets: lower case, punctuation but hyphens
# dropped, each space a hyphen (as the usual Markdown renderers do it).
sub slug {
    my ($text) = @_;
    $text = lc $text;
    $text =~ s/`//g;
    $text =~ s/[^\w\- ]//g;
    $text =~ s/ /-/g;
    return $text;
}

my %anchors;   # file -> {fragment -> 1}
sub anchors_of {
    my ($file) = @_;
    return $anchors{$file} if $anchors{$file};
    my %seen;
    open my $in, '<', $file or die "$file: $!\n";
    while (<$in>) {
        next unless /^#{1,6}\s+(.*?)\s*#*\s*$/;
        my $base = slug($1);
        my $id = $base;
        my $n = 0;
        $id = $base . '-' . ++$n while $seen{$id};
        $seen{$id} = 1;
    }
    close $in;
    return $anchors{$file} = \%seen;
}

my $dead = 0;
for my $file (@ARGV) {
    open my $in, '<', $file or die "$file: $!\n";
    my $line = 0;
    while (my $text = <$in>) {
        $line++;
        next if $text =~ /^(?: {4}|\t)/;
        $text =~ s/`[^`]*`(?!\])/``/g;   # a code span, unless it is a link's text
        while ($text =~ /\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)/g) {
            my $target = $1;
            next if $target =~ m{^[a-z][a-z0-9+.-]*:}i;   # http:, mailto: ...
            my ($path, $fragment) = split /#/, $target, 2;
            my $where = $path eq ''
                ? $file
                : File::Spec->catfile(dirname($file), $path);
            if (!-e $where) {
                print "$file:$line: no such file: $target\n";
                $dead++;
                next;
            }
            next unless defined $fragment && $fragment ne '';
            next unless -f $where && $where =~ /\.md$/i;
            if (!anchors_of($where)->{$fragment}) {
                print "$file:$line: no heading for #$fragment in $where\n";
                $dead++;
            }
        }
    }
    close $in;
}
exit($dead ? 1 : 0);
